#pragma once

namespace bms {

// One bms-cli site watching many bms-sim packs on loopback and publishing them to a
// local mosquitto: its CPU and resident memory per pack, and the delay from a reply
// reaching it to a subscriber holding the value.
void registerSiteBenchmark();

} // namespace bms
