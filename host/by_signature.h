// A value chosen by a routine's signature: Pick<Sig>::value for each alias
// halideqk::sig::Sig the manifest gives a routine.  The checks, the speed
// workloads and the heap counts each pick their function this way.
#pragma once

#include <map>
#include <string>

#include "adapters/signatures.h"

namespace host {

// The value for `signature`, or nullptr when no routine of the manifest has it.
template <typename Value, template <typename> class Pick>
const Value *BySignature(const std::string &signature) {
    static const std::map<std::string, Value> values = {
#define QK_TODO(...)
#define QK_BUILT(Name, Sig, ...) {#Sig, Pick<halideqk::sig::Sig>::value},
#include "adapters/routines.def"
#undef QK_BUILT
#undef QK_TODO
    };
    const auto found = values.find(signature);
    return found == values.end() ? nullptr : &found->second;
}

}  // namespace host
