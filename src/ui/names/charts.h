#pragma once

#include <QString>

// The texts stand in charts.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the charts window's controls.
namespace bms::names::charts {

extern const QString window;

extern const QString tabs;
extern const QString trendsPage;
extern const QString cellsPage;
// The series' check boxes take the series' index (0..7) with arg().
extern const QString seriesCheckPattern;
extern const QString spanCombo;
extern const QString pauseButton;
extern const QString exportButton;
// The trend charts take their index (0..5) with arg().
extern const QString trendChartPattern;
extern const QString cellChart;
extern const QString sensorChart;

} // namespace bms::names::charts
