#include "core/monitor/replyrouting.h"

#include <QHash>

#include <climits>
#include <vector>

namespace bms {

namespace {

using T = RouteTest;

using D = RouteDecoder;

constexpr RouteRow rows[] = {
    // #, test, reply ID, run-info frame, decoder, leading display ("" for a parameter's
    // reply: its record names the label, through the reply catalogue)
    {1, T::Exact, "09A10001", 1, D::ChargeAcceptance, "充电控制标签"},
    {2, T::Exact, "09A10002", 2, D::DischargeAcceptance, "放电控制标签"},
    {3, T::Exact, "09A10003", 3, D::PackMeasurements, "总电压标签"},
    {4, T::Exact, "09A10004", 4, D::ChargeStateAndCells, "分压继电器指示灯"},
    {5, T::Exact, "09A10005", 5, D::StatusAndTemperatures, "管理器主机温度标签"},
    {6, T::Exact, "09A10013", 0, D::FirmwareVersion, "BMC主机版本显示"},
    {7, T::Exact, "09A1001F", 0, D::ParameterReply, "BMC响应设定模式命令的标签"},
    {8, T::Exact, "09A10021", 0, D::ParameterReply, "剩余电量显示标签"},
    {9, T::Exact, "09A10023", 0, D::ParameterReply, "本次运行时间显示"},
    {10, T::Exact, "09A10025", 0, D::ParameterReply, "BMS累计运行时间显示"},
    {11, T::Exact, "09A10027", 0, D::ParameterReply, "运行时间小计1显示"},
    {12, T::Exact, "09A10029", 0, D::ParameterReply, "运行时间小计1显示"},
    {13, T::Exact, "09A1002B", 0, D::ParameterReply, "运行时间小计2显示"},
    {14, T::Exact, "09A1002D", 0, D::ParameterReply, "运行时间小计2显示"},
    {15, T::Exact, "09A1002F", 0, D::ParameterReply, "总累计充电电量显示"},
    {16, T::Exact, "09A10031", 0, D::ParameterReply, "充电电量小计1显示"},
    {17, T::Exact, "09A10033", 0, D::ParameterReply, "充电电量小计1显示"},
    {18, T::Exact, "09A10035", 0, D::ParameterReply, "充电电量小计2显示"},
    {19, T::Exact, "09A10037", 0, D::ParameterReply, "充电电量小计2显示"},
    {20, T::Exact, "09A10039", 0, D::ParameterReply, "总累计放电电量显示"},
    {21, T::Exact, "09A1003B", 0, D::ParameterReply, "放电电量小计1显示"},
    {22, T::Exact, "09A1003D", 0, D::ParameterReply, "放电电量小计1显示"},
    {23, T::Exact, "09A1003F", 0, D::ParameterReply, "放电电量小计2显示"},
    {24, T::Exact, "09A10041", 0, D::ParameterReply, "放电电量小计2显示"},
    {25, T::Exact, "09A10043", 0, D::ExtremePositions, "最高单体电压位置显示标签"},
    {26, T::Exact, "09A10045", 0, D::ExtremeBoards, "最高温度的BIC电路板显示标签"},
    {27, T::Exact, "09A10101", 0, D::ParameterReply, ""},
    {28, T::Exact, "09A10103", 0, D::ParameterReply, ""},
    {29, T::Exact, "09A10105", 0, D::ParameterReply, ""},
    {30, T::Exact, "09A10107", 0, D::ParameterReply, ""},
    {31, T::Exact, "09A10119", 0, D::ParameterReply, "总电压量程显示标签"},
    {32, T::Exact, "09A1011B", 0, D::ParameterReply, "总电压量程显示标签"},
    {33, T::Exact, "09A1011D", 0, D::ParameterReply, "总电流量程显示标签"},
    {34, T::Exact, "09A1011F", 0, D::ParameterReply, "总电流量程显示标签"},
    {35, T::Exact, "09A10121", 0, D::ParameterReply, "电流传感器零位显示标签"},
    {36, T::Exact, "09A10123", 0, D::ParameterReply, "电流传感器零位显示标签"},
    {37, T::Exact, "09A1012D", 0, D::ParameterReply, ""},
    {38, T::Exact, "09A1012F", 0, D::ParameterReply, ""},
    {39, T::Exact, "09A10131", 0, D::ParameterReply, ""},
    {40, T::Exact, "09A10133", 0, D::ParameterReply, ""},
    {41, T::Exact, "09A10161", 0, D::ParameterReply, ""},
    {42, T::Exact, "09A10163", 0, D::ParameterReply, ""},
    {43, T::Exact, "09A10175", 0, D::ParameterReply, ""},
    {44, T::Exact, "09A10177", 0, D::ParameterReply, ""},
    {45, T::Exact, "09A10179", 0, D::ParameterReply, ""},
    {46, T::Exact, "09A1017B", 0, D::ParameterReply, ""},
    {47, T::Exact, "09A10181", 0, D::ParameterReply, ""},
    {48, T::Exact, "09A10183", 0, D::ParameterReply, ""},
    {49, T::Exact, "09A10191", 0, D::ParameterReply, ""},
    {50, T::Exact, "09A10193", 0, D::ParameterReply, ""},
    {51, T::Prefix5, "09A11", 0, D::CellFrame, ""},
    {52, T::Prefix6, "09A121", 0, D::ParameterReply, ""},
    {53, T::Prefix6, "09A123", 0, D::ParameterReply, ""},
    {54, T::Prefix6, "09A125", 0, D::ParameterReply, ""},
    {55, T::Prefix6, "09A127", 0, D::ParameterReply, ""},
    {56, T::Prefix6, "09A129", 0, D::ParameterReply, ""},
    {57, T::Prefix6, "09A12B", 0, D::ParameterReply, ""},
    {58, T::Prefix6, "09A12D", 0, D::ParameterReply, "BIC基准电压显示标签"},
    {59, T::Prefix6, "09A12F", 0, D::ParameterReply, "BIC基准电压显示标签"},
    {60, T::Prefix6, "09A130", 0, D::ParameterReply, "标定BMC编号回应显示标签"},
    {61, T::Exact, "09A1FA0F", 0, D::ParameterReply, "复位充电故障状态显示标签"},
    {62, T::Exact, "09A1FA11", 0, D::ParameterReply, ""},
    {63, T::Exact, "09A1FA13", 0, D::ParameterReply, ""},
    {64, T::Exact, "09A1FA19", 0, D::ParameterReply, "直流充电口电流量程显示标签"},
    {65, T::Exact, "09A1FA1B", 0, D::ParameterReply, "直流充电口电流量程显示标签"},
    {66, T::Exact, "09A1FA1D", 0, D::ParameterReply, "直流充电口电流传感器零位显示标签"},
    {67, T::Exact, "09A1FA1F", 0, D::ParameterReply, "直流充电口电流传感器零位显示标签"},
    {68, T::Exact, "09A1FA21", 0, D::ParameterReply, "充电机最高输出电压显示标签"},
    {69, T::Exact, "09A1FA23", 0, D::ParameterReply, "充电机报告当前暂停状态显示标签"},
    {70, T::Exact, "09A1FA25", 0, D::ParameterReply, "充电机报告当前暂停状态显示标签"},
    {71, T::Exact, "09A1FA27", 0, D::ParameterReply, "充电机12V供电电压显示标签"},
    {72, T::Exact, "09A1FA31", 0, D::ParameterReply, "直流充电插座温度值显示标签"},
    {73, T::Exact, "09A1FA33", 0, D::ParameterReply, "直流充电口电流检测值显示标签"},
};

} // namespace

// The span refers to an array with static storage, so it and pointers to its rows stay valid for
// the whole run.
std::span<const RouteRow> routingTable()
{
    return rows;
}

bool routeMatches(const RouteRow &row, QByteArrayView replyId)
{
    switch (row.test) {
    case RouteTest::Exact:
        // The view ends at the literal's terminating null, so length and case must both agree:
        // "09a10001" does not match row 1.
        return replyId == QByteArrayView(row.id);
    case RouteTest::Prefix5:
        // A reply ID shorter than the prefix does not match. "09A11203" starts with "09A11" and so
        // matches row 51, whatever its last three digits are.
        return replyId.startsWith(QByteArrayView(row.id, 5));
    case RouteTest::Prefix6:
        return replyId.startsWith(QByteArrayView(row.id, 6));
    }
    // Reached only with a test value outside the three enumerators, which matches nothing.
    return false;
}

namespace {

// The table split for lookup: exact IDs by ID (the first row of an ID), prefix rows
// in table order.
struct RouteIndex {
    // The keys are views into the rows' string literals, not copies. That works because the
    // literals outlive the index.
    QHash<QByteArrayView, qsizetype> exact;
    // Positions in ascending order, which the early exit in findRoute relies on.
    std::vector<qsizetype> prefixRows;

    RouteIndex()
    {
        for (qsizetype i = 0; i < qsizetype(std::size(rows)); ++i) {
            if (rows[i].test == RouteTest::Exact) {
                // QHash::insert replaces the value of a key it already holds, so without this
                // check the last row of a repeated ID would win instead of the first.
                if (!exact.contains(QByteArrayView(rows[i].id)))
                    exact.insert(QByteArrayView(rows[i].id), i);
            } else {
                prefixRows.push_back(i);
            }
        }
    }
};

} // namespace

const RouteRow *findRoute(QByteArrayView replyId)
{
    // Built once, on the first call; C++ guards the initialization of a local static against
    // concurrent callers, and afterwards the index is only read.
    static const RouteIndex index;
    // LLONG_MAX stands for "no exact row". It is larger than every position, so the loop below
    // then tries the prefix rows without a limit.
    qsizetype first = index.exact.value(replyId, LLONG_MAX);
    for (qsizetype i : index.prefixRows) {
        // Prefix rows further down the table cannot beat an exact row already found above them.
        // For "09A10001" first is 0, so the loop ends at its first prefix row, position 50.
        if (i >= first)
            break;
        // "09A12105" has no exact row and fails the prefix at position 50, then matches "09A121"
        // at position 51, which is row number 52.
        if (routeMatches(rows[i], replyId)) {
            first = i;
            break;
        }
    }
    // An unknown ID gives a null pointer, so callers must test the result before using the row.
    return first == LLONG_MAX ? nullptr : &rows[first];
}

} // namespace bms
