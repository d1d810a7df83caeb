#include "extended.h"

#include <cfenv>
#include <cstdint>

#include "exception.h"

namespace extended {

void RaiseInvalidOp() {
    throw EInvalidOp();
}
void RaiseZeroDivide() {
    throw EZeroDivide();
}
void RaiseOverflow() {
    throw EOverflow();
}

}  // namespace extended

void SetArithmeticEnvironment() {
    std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
    // x87 control word: all six exceptions masked (bits 0-5), precision
    // control 11 = 64-bit significand (bits 8-9), rounding control 00 =
    // nearest (bits 10-11).
    std::uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    control = static_cast<std::uint16_t>((control & ~0x0F3Fu) | 0x033Fu);
    __asm__ volatile("fldcw %0" : : "m"(control));
    // SSE: all exceptions masked, round to nearest, no flushing of
    // denormals to zero (bits 6 and 15).
    std::uint32_t mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr & ~0xE040u) | 0x1F80u;
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
#endif
}
