#pragma once

#include <QString>

// The object names of the error prompt window's controls that code reaches by name.
namespace bms::names::errorprompt {

inline const QString window = QStringLiteral("错误提示窗口");

inline const QString contentLabel = QStringLiteral("错误提示内容标签");
inline const QString closeButton = QStringLiteral("关闭错误提示窗口的按钮");
inline const QString reasonLabel = QStringLiteral("错误原因标签");

} // namespace bms::names::errorprompt
