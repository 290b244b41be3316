#include "params/requestactions.h"

#include "app/tool.h"

void wireRequestButtons(Tool &)
{
}
