#pragma once

namespace bms {

// The tool's look: the application font that the pixel layout is designed for, and
// password boxes that show each character as "*".
void installToolStyle();

} // namespace bms
