// The party's slots: eight members, of whom a battle puts up to three on stage.
#pragma once

constexpr int kPartySlots = 8;
