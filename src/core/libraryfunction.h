#pragma once

#include <QLibrary>

namespace bms {

// Looks `name` up in a library opened at run time and keeps it as a function of the
// type the header gives it (`function` is declared with decltype of the header's
// own declaration, so the cast cannot name another type); false where it is missing.
template<typename Function>
bool resolveFunction(QLibrary &library, const char *name, Function *&function)
{
    function = reinterpret_cast<Function *>(library.resolve(name));
    return function != nullptr;
}

} // namespace bms
