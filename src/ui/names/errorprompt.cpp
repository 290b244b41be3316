#include "ui/names/errorprompt.h"

// The texts of the names errorprompt.h declares, in its order and groups.
namespace bms::names::errorprompt {

const QString window = QStringLiteral("错误提示窗口");

const QString contentLabel = QStringLiteral("错误提示内容标签");
const QString closeButton = QStringLiteral("关闭错误提示窗口的按钮");
const QString reasonLabel = QStringLiteral("错误原因标签");

} // namespace bms::names::errorprompt
