#pragma once

#include "engine/time/Clock.h"
#include "platform/RecordingTransport.h"

#include <string>
#include <vector>

// A recording host that also notes the game time of every call, for timelines of host requests.
class TimedTransport : public RecordingTransport
{
  public:
    struct Timed
    {
        double time;
        std::string method;
        HostArgs args;
    };

    HostValue Call(const std::string& method, const HostArgs& args, HostResult expected) override
    {
        timed.push_back({engine::Clock::Time(), method, args});
        return RecordingTransport::Call(method, args, expected);
    }

    // Game times of the calls of a method (with these arguments, when given).
    std::vector<double> TimesOf(const std::string& method, const HostArgs* args = nullptr) const
    {
        std::vector<double> times;
        for (const Timed& call : timed)
        {
            if (call.method == method && (args == nullptr || call.args == *args))
            {
                times.push_back(call.time);
            }
        }
        return times;
    }

    std::vector<Timed> timed;
};
