#!/usr/bin/env bash
# Installs a build tree into a scratch prefix and packages it, then runs the
# installed reference host: it must load the installed plug-in (not the build
# tree's), start up, and verify a routine of each kind against the host.
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$build" && cpack -G TGZ >/dev/null)
ls "$build"/halideqk-*.tar.gz >/dev/null

unset HALIDEQK_PLUGIN
summary=$("$prefix/bin/halideqk_host" summary)
plugin=$(realpath "$prefix"/lib*/libHalideQK.so)
if ! grep -qx "plug-in: $plugin" <<<"$summary"; then
    echo "the installed host did not load the installed plug-in $plugin:" >&2
    echo "$summary" >&2
    exit 1
fi
"$prefix/bin/halideqk_host" verify --only Blend8Normal,SobelRect,CrossBrush,ColorOnly,Gray16toGray8 >/dev/null
echo "install: $plugin verified"
