#pragma once

#include <array>
#include <cstdint>

// Every number that shapes the generated levels, in one place, so the level checker can tune them.
// Level indices are 0-based over the whole game (constellation c, level p: c * levelsPerConstellation + p).
struct GeneratorKnobs
{
    std::uint64_t seed = 20261226;

    int constellations = 8;
    int levelsPerConstellation = 15;
    int bonusPerConstellation = 3;

    // The level at which each feature first appears, alone; later levels combine it with the others.
    int introUnbreakable = 2;
    int introGoldArcs = 4;
    int introColourCycle = 7;
    int introFading = 11;
    int introBoost = 16;
    int introVeer = 20;
    int introPolygon = 26;
    int introExpand = 33;
    int introPolyhedron = 40;
    int introNested = 48;
    // From this level on every stage holds unbreakable arcs.
    int unbreakableEveryStageFrom = 10;

    // Chance that a known feature shows up in a stage, from just after its introduction to the last level.
    float featureChanceStart = 0.2f;
    float featureChanceEnd = 0.65f;
    // The most optional features one stage combines: 1 at the start, up to 1 + featureCapGrowth at the end.
    float featureCapGrowth = 5.0f;

    // Rings per stage: the most and the fewest, by level (up to and including the index).
    std::array<int, 4> maxRingsUpTo{3, 14, 44, 1000};
    std::array<int, 4> maxRingsValue{2, 3, 4, 5};
    int minRingsFrom2 = 30;
    int minRingsFrom3 = 75;

    // Stages per big level: 2 until stages3From, then 2 or 3, 3 from stages3Always, 3 or 4 from stages4From.
    int stages3From = 6;
    int stages3Always = 30;
    int stages4From = 75;

    // Ring speeds in degrees per second at the first and the last level; rings of a stage differ by at
    // least minSpeedGap so their openings drift against each other.
    float speedFirst = 28.0f;
    float speedLast = 115.0f;
    float speedJitter = 0.18f;
    float minSpeedGap = 7.0f;
    float boostMin = 1.5f;
    float boostMax = 2.2f;
    float flipChance = 0.15f;

    // Shares of a ring's slots: gaps fall from first to last; unbreakable slots rise to the maximum.
    float gapShareFirst = 0.4f;
    float gapShareLast = 0.12f;
    float unbreakableShareFirst = 0.1f;
    float unbreakableShareLast = 0.35f;
    // The outermost ring, which every ball meets first, holds more unbreakable slots late in the game:
    // a ball fired blind is mostly lost there, an aimed one passes.
    float unbreakableOuterShareLast = 0.6f;
    float colourArcChance = 0.12f;
    float goldArcChance = 0.04f;
    float fadingChance = 0.3f;
    float colourCycleChance = 0.25f;

    // Ball stock: per arc that can break, per stage, and once per level. The balls per arc and the slack
    // fall from the first level to the last, so late levels leave little room for balls that miss.
    float stockPerArcFirst = 1.0f;
    float stockPerArcLast = 0.57f;
    // The last constellation cuts the balls per arc further, from nothing at difficulty stockLateFrom to
    // stockLateCut at the last level: an aimed player's misses run it out there about half the time.
    float stockLateFrom = 0.85f;
    float stockLateCut = 0.2f;
    int stockPerStage = 2;
    float stockSlackFirst = 3.0f;
    float stockSlackLast = 2.0f;
    int tutorialStockSlack = 9;
    int bonusStockSlack = 8;

    // Stars needed in the previous constellation: first + step x (index - 1).
    int unlockFirst = 15;
    int unlockStep = 3;

    // Positions (0-based) in a constellation whose last centre is a gold centre.
    std::array<int, 3> goldCentreAt{4, 9, 14};
};
