#include "bmcmodel.h"

#include "frameencoders.h"
#include "gatewaylines.h"

namespace bmssim {

const BmcModel::FixedRequest BmcModel::fixedRequests[] = {
    // request ID  answer
    {0x09A00100, &BmcModel::answerBicCountAndRunInformation},  // installed BIC count
    {0x09A00012, &BmcModel::answerFirmwareVersion},            // BMC firmware version
    {0x09A00042, &BmcModel::answerExtremePositions},           // where the extreme cells sit
    {0x09A00044, &BmcModel::answerExtremeBoards},              // hottest and coldest BIC board
};

const BmcModel::RequestFamily BmcModel::requestFamilies[] = {
    // ID without its low byte  answer
    {0x09A01000, &BmcModel::answerCellRead},  // "09A010" + BIC index: cells of one BIC
};

BmcModel::BmcModel(const BmcSetup &setup)
    : bics_(deterministicBics(setup.bicCount))
{
    pack_.faultBits = setup.faultBits;
    pack_.warningBits = setup.warningBits;
    if (setup.profile == Profile::Lively)
        drift_.emplace(pack_, bics_, setup.livelySeed);
}

QList<CanFrame> BmcModel::answerRequest(QByteArrayView requestId, QByteArrayView word1,
                                        QByteArrayView word2)
{
    const auto id = parseHexWord(requestId);
    if (!id)
        return {};
    const Request request {*id, word1, word2};
    for (const FixedRequest &row : fixedRequests)
        if (row.requestId == request.id)
            return (this->*row.answer)(request);
    for (const RequestFamily &row : requestFamilies)
        if (row.idWithoutLowByte == (request.id & ~0xFFu))
            return (this->*row.answer)(request);
    return {};
}

QList<CanFrame> BmcModel::answerPoll()
{
    advanceOnePoll();
    return runInformationFrames(pack_);
}

// The tool asks for the BIC count on every poll tick until it knows it, so the run
// information goes with the answer.
QList<CanFrame> BmcModel::answerBicCountAndRunInformation(const Request &request)
{
    return QList<CanFrame> {withReplyId(request, bicCountWords(bicCount()))} + answerPoll();
}

QList<CanFrame> BmcModel::answerFirmwareVersion(const Request &request)
{
    return {withReplyId(request, firmwareVersionWords(pack_.firmwareVersion))};
}

QList<CanFrame> BmcModel::answerExtremePositions(const Request &request)
{
    return {withReplyId(request, extremePositionWords(findExtremePositions(bics_)))};
}

QList<CanFrame> BmcModel::answerExtremeBoards(const Request &request)
{
    return {withReplyId(request, extremeBoardWords(findExtremePositions(bics_)))};
}

QList<CanFrame> BmcModel::answerCellRead(const Request &request)
{
    const int bicIndex = int(request.id & 0xFFu);
    if (bicIndex < 1 || bicIndex > bicCount())
        return {};
    advanceOnePoll();
    return cellFrames(bicIndex, bics_[bicIndex - 1]);
}

CanFrame BmcModel::withReplyId(const Request &request, CanFrame words)
{
    words.id = replyIdFor(request.id);
    return words;
}

void BmcModel::advanceOnePoll()
{
    if (drift_)
        drift_->step(pack_, bics_);
}

}  // namespace bmssim
