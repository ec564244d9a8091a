#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// One step of the frame path to be timed, beside one memcpy of a frame, the baseline.
struct TFrameScene {
    const char* Name;
    // Makes the scene's state once and gives the step, which a harness runs as often as it likes.
    std::function<std::function<void()>()> Prepare;
};

// Every scene; the first is the baseline, FrameMemcpy.
const std::vector<TFrameScene>& FrameScenes();

// The medians, nanoseconds per step by scene name, and their ratios to the baseline's.
void PrintRatios(const std::map<std::string, double>& Median);
