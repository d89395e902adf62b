#pragma once

namespace engine
{

// What the device is made of, as far as the operating system tells; 0 when it does not.
class SystemInfo
{
  public:
    // The processor's highest clock, in MHz.
    static int ProcessorFrequency();
    // Physical memory, in MB.
    static int SystemMemorySize();
};

} // namespace engine
