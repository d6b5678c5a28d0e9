// Where each range of the HelpId space starts; every id from 256 up also has a
// help page, page = id - kPageBase.
#pragma once

namespace helpid {

constexpr int kFirstAbility = 127;
constexpr int kFirstLocation = 256;
constexpr int kFirstBonus = 384;
constexpr int kFirstCharacter = 512;
constexpr int kFirstCondition = 528;
constexpr int kFirstStatus = 544;
constexpr int kFirstFieldSkill = 576;
constexpr int kFirstFormation = 592;
constexpr int kFirstEnemy = 612;
constexpr int kFirstTitle = 1024;
constexpr int kPageBase = 256;        // help page = id - kPageBase
constexpr int kActionGauge = 1031;    // the titled topic "行動力"

}  // namespace helpid
