// Time of the load-time work on a code section of 1 MB: the verifier alone,
// and the verifier followed by the rewriting to fused instructions (what
// the loader does). The code is a mix of the usual instructions: loads,
// pushes, arithmetic, calls of globals, conditional jumps forward and a
// return, repeated to fill the megabyte.
#include <benchmark/benchmark.h>

#include <vector>

#include "opcodes.h"
#include "quicken.h"
#include "runtime_fixture.h"
#include "verify.h"

namespace {

std::vector<unsigned char> one_megabyte_of_code()
{
  const unsigned char piece[] = {
      GET_LOCAL_0, PUSH, CONST_U8, 3, ADD_INT, PUSH, GET_LOCAL_1, JUMP_IF_LT, 8, 0,
      PUSH_MARK, GET_LOCAL_2, PUSH, GLOBAL_GET, 19, 0, CALL, GET_FIELD_1, PUSH,
      PRIM_CALL_2, 0, 0, BIND_LOCAL, UNBIND_LOCAL, RETURN};
  std::vector<unsigned char> code;
  while (code.size() + sizeof piece <= 1024 * 1024) code.insert(code.end(), piece, piece + sizeof piece);
  return code;
}

const code_limits limits = {64, 125};

void Verify(benchmark::State &state)
{
  std::vector<unsigned char> code = one_megabyte_of_code();
  code_fault fault;
  for (auto _ : state)
    if (!verify_code(code.data(), (uint32_t)code.size(), &limits, &fault)) state.SkipWithError(fault.text);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)code.size());
}
BENCHMARK(Verify)->Unit(benchmark::kMillisecond);

void VerifyAndRewrite(benchmark::State &state)
{
  std::vector<unsigned char> original = one_megabyte_of_code(), code;
  code_fault fault;
  for (auto _ : state) {
    state.PauseTiming();
    code = original;
    state.ResumeTiming();
    if (!verify_code(code.data(), (uint32_t)code.size(), &limits, &fault)) state.SkipWithError(fault.text);
    quicken(code.data(), code.size());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)code.size());
}
BENCHMARK(VerifyAndRewrite)->Unit(benchmark::kMillisecond);

}  // namespace
