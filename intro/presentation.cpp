// Placeholder until the pictures and pages arrive: every step does nothing.
#include "intro/presentation.h"

namespace intro {
void load_pictures(canvas::Canvas&) {}
void start_pager(PagerState& pager) {
  pager.page_offset = 0;
  pager.page_countdown = 360;
}
void build_page_text(PagerState&) {}
void make_logo_sprite(canvas::Canvas&) {}
void show_logo(canvas::Canvas&) {}
void show_page(canvas::Canvas&, PagerState&) {}
}  // namespace intro
