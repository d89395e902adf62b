#pragma once

#include "engine/input/Input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// The --input file: JSON lines {"frame":N,"type":"down"|"up"|"move"|"key","x":X,"y":Y,"key":K}, with x
// and y in reference-layout pixels (origin top left) and an optional touch "id" (default 0, the
// mouse). Frame N is the N-th frame of the run (Clock::FrameCount() during it; 0 counts as 1).
// A malformed line gives one error line and is skipped; blank lines and lines starting with '#' are
// ignored. Lines need not be in frame order.
class ScriptedInput
{
public:
    struct Entry
    {
        std::uint64_t frame = 0;
        InputEvent event;
    };

    bool Load(const std::string& path);
    // `source` names the text in log lines.
    void Parse(const std::string& text, const std::string& source);
    // Injects every entry of that frame (and any earlier one not yet injected).
    void InjectFrame(std::uint64_t frame);

    const std::vector<Entry>& Entries() const { return entries_; }
    int ErrorCount() const { return errors_; }
    bool Finished() const { return next_ >= entries_.size(); }

private:
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
    int errors_ = 0;
};

} // namespace engine
