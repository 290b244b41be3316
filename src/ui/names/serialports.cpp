#include "ui/names/serialports.h"

// The texts of the names serialports.h declares, in its order and groups.
namespace bms::names::serialports {

const QString window = QStringLiteral("串口列表窗口");

const QString itemLabel = QStringLiteral("串口映射说明标签");
const QString table = QStringLiteral("串口列表表格");
const QString useButton = QStringLiteral("使用所选串口按钮");
const QString closeButton = QStringLiteral("关闭串口列表按钮");

} // namespace bms::names::serialports
