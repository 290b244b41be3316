#pragma once

#include <QString>

// The object names of the serial port list window's controls.
namespace bms::names::serialports {

inline const QString window = QStringLiteral("串口列表窗口");

inline const QString itemLabel = QStringLiteral("串口映射说明标签");
inline const QString table = QStringLiteral("串口列表表格");
inline const QString useButton = QStringLiteral("使用所选串口按钮");
inline const QString closeButton = QStringLiteral("关闭串口列表按钮");

} // namespace bms::names::serialports
