#pragma once

#include "core/params/requestrow.h"

#include <span>

namespace bms {

// Every request a button of the main window sends, as one row per button; the rows of
// the parameters come from their records.
namespace params {

// The rows of the main window, page by page in the order of its tabs.
std::span<const RequestRow> mainWindowRequests();

} // namespace params

} // namespace bms
