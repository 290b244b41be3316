#pragma once

// The simulated BMC with its BICs: answers CAN requests by request ID and the type-5
// poll with the run-information frames.

#include "canframe.h"
#include "lively.h"
#include "profile.h"

#include <QList>

#include <optional>

namespace bmssim {

enum class Profile { Deterministic, Lively };

struct BmcSetup {
    int bicCount = 4;
    Profile profile = Profile::Deterministic;
    quint8 faultBits = 0;
    quint8 warningBits = 0;
    quint32 livelySeed = 1;
};

class BmcModel
{
public:
    explicit BmcModel(const BmcSetup &setup);

    // The frames that answer one type-6 request; empty when the BMC stays silent
    // (unknown request ID, BIC index outside 1..N, malformed ID).
    QList<CanFrame> answerRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2);

    // The frames that answer a type-5 poll: the five run-information frames.
    QList<CanFrame> answerPoll();

    int bicCount() const { return int(bics_.size()); }
    const PackValues &pack() const { return pack_; }
    const std::vector<BicValues> &bics() const { return bics_; }

private:
    struct Request {
        quint32 id;
        QByteArrayView word1;
        QByteArrayView word2;
    };
    using Answer = QList<CanFrame> (BmcModel::*)(const Request &);

    // Requests answered by a single ID; the reply ID is the request ID + 00010001.
    struct FixedRequest {
        quint32 requestId;
        Answer answer;
    };
    // Requests whose ID carries an argument in its low byte (the cell read).
    struct RequestFamily {
        quint32 idWithoutLowByte;
        Answer answer;
    };
    static const FixedRequest fixedRequests[];
    static const RequestFamily requestFamilies[];

    QList<CanFrame> answerBicCountAndRunInformation(const Request &request);
    QList<CanFrame> answerFirmwareVersion(const Request &request);
    QList<CanFrame> answerExtremePositions(const Request &request);
    QList<CanFrame> answerExtremeBoards(const Request &request);
    QList<CanFrame> answerCellRead(const Request &request);

    static CanFrame withReplyId(const Request &request, CanFrame words);
    void advanceOnePoll();

    PackValues pack_;
    std::vector<BicValues> bics_;
    std::optional<LivelyDrift> drift_;
};

}  // namespace bmssim
