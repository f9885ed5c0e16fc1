#include "front_end.h"

#include <type_traits>
#include <utility>

#include "numeric/floating_point_environment.h"
#include "numeric/math_functions.h"

namespace varnosk {

// Both declarations of the start-up name one function: were they to differ, they would be two
// overloads here, and taking the address would not compile.
static_assert(std::is_same_v<decltype(&useProgramFloatingPointEnvironment), void (*)()>);
static_assert(std::is_same_v<DomainErrorReceiver::Receive, DomainErrorHook>);

DomainErrorReceiver::DomainErrorReceiver(Receive receive)
    : previous_(setDomainErrorHook(std::move(receive))) {}

DomainErrorReceiver::~DomainErrorReceiver() {
    setDomainErrorHook(std::move(previous_));
}

}  // namespace varnosk
