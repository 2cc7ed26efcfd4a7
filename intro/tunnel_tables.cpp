// Allocation and start-up filling of the tunnel tables: the block from the host, the field's
// column pairs shared between two threads where the host gives a second one (each pair made by
// the tables' instruction-set version of fill_column_pair), and the drawn points' angles. Called
// once, on the main thread or the start-up's helper, before the first frame.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "intro/tunnel.h"
#include "intro/tunnel_kernels.h"

namespace intro {
namespace {

// The build's shared state. One flag per column pair, set by the thread that takes the pair.
struct Build {
  TunnelTables& tables;
  void (*fill_column_pair)(TunnelTables& tables, int a);
  std::array<std::atomic<bool>, screen_width + 1> taken{};
  std::atomic<bool> phi_claimed{false};
};

// Takes the column pairs of one parity of a from the lowest up, then those of the other parity
// from the highest down, each pair only if no other thread has taken it. The pairs of even a fill
// columns of phases 0 and 2 (x % 4) only, those of odd a phases 1 and 3, so two threads that
// start on different parities never write the same cache line of the field, and either thread
// finishes the work alone if the other is left waiting for a core.
void fill_columns(Build& build, int parity) {
  for (int a = parity; a <= screen_width; a += 2)
    if (!build.taken[a].exchange(true)) build.fill_column_pair(build.tables, a);
  const int other = 1 - parity;
  for (int a = screen_width - (screen_width - other) % 2; a >= 0; a -= 2)
    if (!build.taken[a].exchange(true)) build.fill_column_pair(build.tables, a);
}

void fill_point_phi(TunnelTables& tables) {
  for (int j = 0; j < drawn_rows; ++j)
    for (int i = 0; i < drawn_columns; ++i)
      tables.point_phi[j * drawn_columns + i] =
          std::atan2(static_cast<float>(j * 2), static_cast<float>(i * 4));
}

// The second thread's one pass: the drawn points' angles, unless taken, then the odd pairs first.
bool helper_pass(void* build) {
  Build& b = *static_cast<Build*>(build);
  if (!b.phi_claimed.exchange(true)) fill_point_phi(b.tables);
  fill_columns(b, 1);
  return false;
}

}  // namespace

void allocate_tunnel_tables(TunnelTables& tables, platform::Host& host) {
  std::size_t total = 0;
  const auto reserve = [&total](std::size_t count, std::size_t item) {
    const std::size_t offset = total;
    total = (total + count * item + 63) & ~std::size_t{63};
    return offset;
  };
  const std::size_t field_at = reserve(std::size_t{field_width} * field_height, 2);
  const std::size_t phi_at = reserve(drawn_columns * drawn_rows, 4);

  tables.block = host.zeroed_block(total);
  if (!tables.block) throw std::bad_alloc();
  std::byte* bytes = tables.block.data();
  tables.field = {reinterpret_cast<std::uint16_t*>(bytes + field_at),
                  std::size_t{field_width} * field_height};
  tables.point_phi = {reinterpret_cast<float*>(bytes + phi_at),
                      std::size_t{drawn_columns * drawn_rows}};
  tables.level = host.cpu_level();
}

void build_tunnel_tables(TunnelTables& tables, TunnelState& state, platform::Threads* threads) {
  state.colour_mode = 1;
  // Work is claimed, never assigned: if the system leaves the helper waiting for a core, this
  // thread does the angles of the drawn points and the columns itself.
  Build build{tables, tables.level == platform::CpuLevel::x86_64_v3 ? x86_64_v3::fill_column_pair
                                                                    : baseline::fill_column_pair};
  std::unique_ptr<platform::Thread> helper;
  if (threads != nullptr) helper = threads->create_suspended(helper_pass, &build);
  if (helper != nullptr) helper->resume();
  fill_columns(build, 0);
  if (!build.phi_claimed.exchange(true)) fill_point_phi(tables);
  if (helper != nullptr) helper->join_for(platform::wait_forever);
}

}  // namespace intro
