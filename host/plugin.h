// Loading the plug-in the way the editor does, and reaching its exports.
#pragma once

#include <cstdint>
#include <string>

#include "frame/extension_record.h"

namespace host {

class Plugin {
public:
    // dlopen()s the library at `path`, its symbols local to it as the editor
    // loads plug-ins, or global; aborts with a message if it cannot.
    explicit Plugin(const std::string &path, bool globalSymbols = false);

    void pluginMain(int32_t selector, ExtensionRecord *record, int16_t *result) const;

    // The file it was loaded from.
    const std::string &path() const { return path_; }

    // Any exported symbol, or null.
    void *symbol(const char *name) const;

    // The value of a routine-set entry, halide_<set>::HalideQK<name>, or null
    // when the plug-in does not export it.  `set` is a RoutineSetInfo id.
    void *routine(const std::string &set, const std::string &name) const;

private:
    std::string path_;
    void *handle_ = nullptr;
    using MainProc = void (*)(int32_t, ExtensionRecord *, void *, int16_t *);
    MainProc main_ = nullptr;
};

// The plug-in to load: $HALIDEQK_PLUGIN when set, else the one installed
// beside an installed program, else where the build put it.
std::string DefaultPluginPath();

// The exported name of routine-set entry halide_<set>::HalideQK<name>.
std::string RoutineSetEntrySymbol(const std::string &set, const std::string &name);

}  // namespace host
