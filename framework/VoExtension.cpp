/*
 * Formats and logs the warnings of the container templates, which keeps the logging headers out of
 * the header that declares them.
 */
#include "framework/VoExtension.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace VoExtension::detail
{

void WarnGetEmpty(long long index)
{
    engine::Log::Warning(engine::Format("一个元素都没有 还要去索引{0}的值", index));
}

// lowered is the index already clamped, not the one asked for: index 7 on a list of 3 logs count 3
// and index 2.
void WarnGetOutOfRange(std::size_t count, std::size_t lowered)
{
    engine::Log::Warning(engine::Format("数组越界了!count ={0},indx = {1}", count, lowered));
}

void WarnGetNegative(long long index)
{
    engine::Log::Warning(engine::Format("negative list index {0}: the default value is used", index));
}

void WarnBadPosition(const char* operation, long long index, std::size_t count)
{
    engine::Log::Warning(engine::Format("{0}: position {1} does not fit an array of {2}; the array is left as it was", operation,
                                        index, count));
}

void WarnRepeatedKey(const char* operation)
{
    engine::Log::Warning(engine::Format("{0}: a repeated key keeps its first element", operation));
}

} // namespace VoExtension::detail
