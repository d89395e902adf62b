#pragma once

#include "platform/HostTransport.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// The host used by tests: it records every call, answers as scripted (neutral values otherwise)
// and sends callbacks when told to, including duplicated, late and unasked ones.
class RecordingTransport : public HostTransport
{
public:
    struct Record
    {
        std::string method;
        HostArgs args;
        HostResult expected = HostResult::Void;
    };

    HostValue Call(const std::string& method, const HostArgs& args, HostResult expected) override;
    std::string Name() const override { return "recording"; }

    // Every later call of the method answers this value (of any kind, even a wrong one).
    void Answer(const std::string& method, HostValue value);
    // The next call of the method answers this value; queued answers come before Answer's.
    void AnswerOnce(const std::string& method, HostValue value);
    // Each later call of the method sends the callback, count times, delayFrames after the call.
    void CallbackOn(const std::string& method, const std::string& callback, const std::string& text,
                    int count = 1, std::uint32_t delayFrames = 0);
    // Sends a callback nobody asked for. Safe from any thread.
    void Inject(const std::string& callback, const std::string& text, std::uint32_t delayFrames = 0);

    const std::vector<Record>& Calls() const { return calls_; }
    std::vector<Record> CallsOf(const std::string& method) const;
    std::size_t CountOf(const std::string& method) const;
    // Method names in call order.
    std::vector<std::string> Methods() const;
    void ClearCalls() { calls_.clear(); }

private:
    struct ScriptedCallback
    {
        std::string callback;
        std::string text;
        int count = 1;
        std::uint32_t delayFrames = 0;
    };

    std::vector<Record> calls_;
    std::map<std::string, HostValue> answers_;
    std::map<std::string, std::deque<HostValue>> onceAnswers_;
    std::multimap<std::string, ScriptedCallback> callbacks_;
};
