#pragma once

#include <cstdint>

// The program's one pseudo-random source.

// Seeds the source from the clock.
void Randomize();

// A uniform integer from 0 to n - 1; n must be at least 1.
int Random(int n) noexcept;

// Reseeds the source, so that a game can be replayed from a known seed.
void SetRandSeed(std::uint32_t Seed);

// The seed the source was last given, by Randomize or SetRandSeed.
std::uint32_t RandSeed();
