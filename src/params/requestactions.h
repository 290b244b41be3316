#pragma once

class Tool;

// Connects every parameter, record and command button of the main window to the
// action its catalogue row names.
void wireRequestButtons(Tool &tool);
