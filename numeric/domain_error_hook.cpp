/*
 * Keeps one hook per thread, which setDomainErrorHook swaps and reportDomainError calls. Scoped
 * hooks save the earlier one and put it back, so nested ones must end in reverse order of
 * creation.
 */
#include "domain_error_hook.h"

#include <utility>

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

ScopedDomainErrorHook::ScopedDomainErrorHook(DomainErrorHook hook, EarlierHook earlier) {
    if (earlier == EarlierHook::passedOn) {
        // The lambda reads previous_ through this at each report, so filling it after the lambda
        // is built is early enough.
        hook = [this, own = std::move(hook)](const std::string& text) {
            own(text);
            if (previous_) {
                previous_(text);
            }
        };
    }
    previous_ = setDomainErrorHook(std::move(hook));
}

ScopedDomainErrorHook::~ScopedDomainErrorHook() {
    setDomainErrorHook(std::move(previous_));
}

}  // namespace varnosk
