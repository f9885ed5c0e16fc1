#pragma once
// Where the domain errors of the mathematical functions go (math_functions.h): each arcsine or
// square root outside its domain is reported as "<name>: DOMAIN error", in call order, while the
// computation goes on with a NaN. Nothing here knows the extended type, so the front ends take
// their reports through this header without seeing the arithmetic; the library installs it as
// varnosk/domain_error_hook.h, its callbacks' header.

#include <functional>
#include <string>

namespace varnosk {

// Receives the text of each domain error, in call order. Without a hook the report is dropped
// and the NaN is still returned.
using DomainErrorHook = std::function<void(const std::string& text)>;

// Installs `hook` for the calling thread and returns the one it replaces. Each thread has its
// own, so computations on several threads report each to their own caller; a new thread starts
// without one.
DomainErrorHook setDomainErrorHook(DomainErrorHook hook);

// Hands "<functionName>: DOMAIN error" to the calling thread's hook, if it has one.
void reportDomainError(const char* functionName);

// What a scoped hook does with the hook installed before it.
enum class EarlierHook {
    silenced,  // gets no report while the scoped hook lives
    passedOn,  // gets each report after the scoped hook, as if that were not there
};

// Installs a hook for the lifetime of a scope and puts the previous one back afterwards.
class ScopedDomainErrorHook {
  public:
    explicit ScopedDomainErrorHook(DomainErrorHook hook,
                                   EarlierHook earlier = EarlierHook::silenced);
    ~ScopedDomainErrorHook();
    ScopedDomainErrorHook(const ScopedDomainErrorHook&) = delete;
    ScopedDomainErrorHook& operator=(const ScopedDomainErrorHook&) = delete;

  private:
    DomainErrorHook previous_;
};

}  // namespace varnosk
