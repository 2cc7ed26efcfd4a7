// The timer half of the web platform, an emscripten library: one interval timer of the page per
// timer object of the C++ side, calling web_timer_fire with its step and argument every period.
// The page's end stops them all, as the process's end stops every thread.
mergeInto(LibraryManager.library, {
  $webTimers: {intervals: {}},

  web_timer_start__deps: ['$webTimers', 'web_timer_fire', 'web_timer_stop'],
  web_timer_start: function (timer, periodMs, step, arg) {
    _web_timer_stop(timer);
    webTimers.intervals[timer] = setInterval(function () { _web_timer_fire(step, arg); }, periodMs);
  },

  web_timer_stop__deps: ['$webTimers'],
  web_timer_stop: function (timer) {
    clearInterval(webTimers.intervals[timer]);
    delete webTimers.intervals[timer];
  },

  web_timers_end__deps: ['$webTimers'],
  web_timers_end: function () {
    Object.keys(webTimers.intervals).forEach(function (timer) {
      clearInterval(webTimers.intervals[timer]);
    });
    webTimers.intervals = {};
  },
});
