#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class HostMessageQueue;

// A text argument the host receives as a null reference (the purchase category is always one).
struct HostNull
{
    friend bool operator==(HostNull, HostNull) { return true; }
};

// One argument of a host call: a text, a bool or a 32-bit integer, or a null text.
using HostArg = std::variant<std::string, bool, std::int32_t, HostNull>;
using HostArgs = std::vector<HostArg>;

// What a host method returns; Void for the calls without a result.
enum class HostResult
{
    Void,
    Text,
    Bool,
    Int,
    Long,
    Float,
    Double,
};

// A host answer: nothing (void, or no answer at all), or one of the typed results.
using HostValue = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, float, double>;

std::string_view HostResultName(HostResult kind);
// The answer of a host that knows nothing: void, "", false or zero of the kind asked for.
HostValue NeutralHostValue(HostResult kind);
// The kind a value holds; Void for an empty value.
HostResult HostValueKind(const HostValue& value);
// Debug text of an argument list, as the call logs show it: ("level_1_1", true, 5, null).
std::string DescribeHostArgs(const HostArgs& args);

// The way to the host platform. Calls come from the main thread; a transport answers a query at
// once and sends its asynchronous answers as messages through the queue it was attached to, from
// any thread. A transport never throws: a failed call gives an empty value.
class HostTransport
{
public:
    virtual ~HostTransport() = default;

    virtual HostValue Call(const std::string& method, const HostArgs& args, HostResult expected) = 0;
    virtual std::string Name() const = 0;
    // Once per frame on the main thread, for transports that answer later.
    virtual void Tick() {}

    void AttachQueue(std::shared_ptr<HostMessageQueue> queue) { queue_ = std::move(queue); }

protected:
    // Sends a host callback: the bridge receives it on the main thread, at the next frame at the
    // earliest (later when delayFrames asks for it).
    void Post(const std::string& method, const std::string& text, std::uint32_t delayFrames = 0);

private:
    std::shared_ptr<HostMessageQueue> queue_;
};

// The transport used when no host is present: every query answers its neutral value and nothing
// is ever sent back.
class NullHostTransport : public HostTransport
{
public:
    HostValue Call(const std::string& method, const HostArgs& args, HostResult expected) override;
    std::string Name() const override { return "none"; }
};
