/*
 * Keeps one hook per thread in a function-local variable, which installing swaps for the new one
 * and reporting calls if it is set.
 */
#include "domain_error_hook.h"

namespace varnosk {

namespace {

DomainErrorHook& domainErrorHook() {
    thread_local DomainErrorHook hook;
    return hook;
}

}  // namespace

DomainErrorHook setDomainErrorHook(DomainErrorHook hook) {
    return std::exchange(domainErrorHook(), std::move(hook));
}

void reportDomainError(const char* functionName) {
    if (const DomainErrorHook& hook = domainErrorHook()) {
        hook(std::string(functionName) + ": DOMAIN error");
    }
}

}  // namespace varnosk
