#pragma once

#include <string>
#include <vector>

// Readings with one sound of one word swapped for another, spelt so that a
// synthesiser says the swapped sound ("sink" for "think"): initial, medial
// and final consonants, vowels and the minimal pairs typical of Mandarin
// speakers. `issue` is the class of the ten tips the swap falls under, ""
// for a swap none covers.
struct SoundSwap
{
    std::string reference;
    std::string spoken;
    std::string word;  // the reference word said wrongly, lower case
    std::string where; // "initial", "medial", "final", "vowel", "cluster"
    std::string issue;
};

const std::vector<SoundSwap> &soundSwaps();
