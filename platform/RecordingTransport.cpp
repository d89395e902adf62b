/*
 * Stands in for the host with scripted behaviour. Tests fill the answer and callback tables first;
 * each Call then logs itself, posts its scripted callbacks and picks an answer. The query methods
 * read the log that Call builds.
 */
#include "platform/RecordingTransport.h"

#include <algorithm>
#include <iterator>

HostValue RecordingTransport::Call(const std::string& method, const HostArgs& args, HostResult expected)
{
    calls_.push_back(Record{method, args, expected});

    // Callbacks are posted before the answer is returned, and those scripted for the same method
    // go out in the order they were added.
    auto range = callbacks_.equal_range(method);
    for (auto it = range.first; it != range.second; ++it)
    {
        for (int i = 0; i < it->second.count; ++i)
        {
            Post(it->second.callback, it->second.text, it->second.delayFrames);
        }
    }

    // With A and B queued by AnswerOnce and C set by Answer, four calls return A, B, C, C. A
    // used-up queue stays in the map, hence the empty check.
    auto once = onceAnswers_.find(method);
    if (once != onceAnswers_.end() && !once->second.empty())
    {
        HostValue value = std::move(once->second.front());
        once->second.pop_front();
        return value;
    }
    auto fixed = answers_.find(method);
    if (fixed != answers_.end())
    {
        return fixed->second;
    }
    return NeutralHostValue(expected);
}

void RecordingTransport::Answer(const std::string& method, HostValue value)
{
    // Replaces any earlier fixed answer, whereas AnswerOnce appends.
    answers_[method] = std::move(value);
}

void RecordingTransport::AnswerOnce(const std::string& method, HostValue value)
{
    onceAnswers_[method].push_back(std::move(value));
}

void RecordingTransport::CallbackOn(const std::string& method, const std::string& callback,
                                    const std::string& text, int count, std::uint32_t delayFrames)
{
    // Adds to earlier scripts for the method: count 2 with delayFrames 3 posts two callbacks per
    // call, each with that delay.
    callbacks_.emplace(method, ScriptedCallback{callback, text, count, delayFrames});
}

void RecordingTransport::Inject(const std::string& callback, const std::string& text, std::uint32_t delayFrames)
{
    Post(callback, text, delayFrames);
}

std::vector<RecordingTransport::Record> RecordingTransport::CallsOf(const std::string& method) const
{
    // Copies, so the result survives ClearCalls.
    std::vector<Record> found;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
                 [&](const Record& record) { return record.method == method; });
    return found;
}

std::size_t RecordingTransport::CountOf(const std::string& method) const
{
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [&](const Record& record) { return record.method == method; }));
}

std::vector<std::string> RecordingTransport::Methods() const
{
    std::vector<std::string> methods;
    for (const auto& record : calls_)
    {
        methods.push_back(record.method);
    }
    return methods;
}
