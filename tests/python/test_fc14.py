"""The Python package as its users meet it, against fcplay's renders of the same module: sound,
seeks, facts and rows, errors, many handles and threads. FCPLAY names fcplay, FC14_SONG the
module and FC14_HOSTILE a module the library refuses."""
import errno
import inspect
import json
import os
import pathlib
import subprocess
import threading
import time

import numpy
import pytest

import fc14

FCPLAY = os.environ["FCPLAY"]
SONG = os.environ["FC14_SONG"]
HOSTILE = os.environ["FC14_HOSTILE"]
# Entry 2 of the song starts after two entries of 32 rows at speed 6.
ENTRY_2_FRAME = 2 * 32 * 6 * fc14.TICK_FRAMES


def fcplay(*options, module=SONG):
    """What `fcplay --wav` renders with these options, as frames."""
    wav = subprocess.run([FCPLAY, "--wav", "-", *options, module], check=True,
                         capture_output=True).stdout
    return numpy.frombuffer(wav[44:], "<i2").reshape(-1, 2)


@pytest.fixture(scope="module")
def one_pass():
    return fcplay()


def render_in_pieces(module, pieces, total):
    """`total` frames asked for in pieces of the given sizes (the last piece repeated)."""
    parts, done = [], 0
    for i in range(len(pieces) + total):
        if done == total:
            break
        n = min(pieces[min(i, len(pieces) - 1)], total - done)
        parts.append(module.render(n))
        done += n
    return numpy.concatenate(parts)


@pytest.mark.parametrize("settings, options", [
    ({}, []),
    ({"rate": 48000, "interpolation": "linear"}, ["--rate", "48000", "--interpolation", "linear"]),
    ({"interpolation": "smooth", "stereo": 30}, ["--interpolation", "smooth", "--stereo", "30"]),
])
def test_a_pass_renders_what_fcplay_renders(settings, options):
    expected = fcplay(*options)
    with fc14.open(SONG, **settings) as song:
        assert song.length_frames() == len(expected)
        got = render_in_pieces(song, [1, 881, 4410, 65536], len(expected))
    assert got.dtype == numpy.int16 and got.shape == (len(expected), 2)
    assert numpy.array_equal(got, expected)


def test_bytes_paths_and_buffers_open_the_same_module(one_pass):
    data = pathlib.Path(SONG).read_bytes()
    for source in (SONG, pathlib.Path(SONG), data, bytearray(data), memoryview(data)):
        with fc14.open(source) as song:
            assert numpy.array_equal(song.render(seconds=0.5), one_pass[:22050])


def test_seeks_land_where_the_library_places_the_song(one_pass):
    two_passes = fcplay("--loops", "2")
    with fc14.open(SONG) as song:
        # Halfway through a tick, far ahead, back to the start, into the second pass.
        for frame in (187425, 2_500_000, 0, len(one_pass) + 1000):
            song.seek(frame)
            assert song.status.frames == frame
            assert numpy.array_equal(song.render(8820), two_passes[frame:frame + 8820]), frame
        song.seek(seconds=4.25)
        assert numpy.array_equal(song.render(100), one_pass[187425:187525])
        song.start_at(5)
        assert numpy.array_equal(song.render(seconds=2), fcplay("--from", "5")[:88200])


def test_facts_and_rows_are_python_objects(one_pass):
    facts = json.loads(subprocess.run([FCPLAY, "--info", "--json", SONG], check=True,
                                      capture_output=True, text=True).stdout)
    with fc14.open(SONG) as song:
        info = song.info
        for name in ("size_bytes", "sequence_entries", "patterns", "volume_sequences",
                     "frequency_sequences", "sample_data_bytes", "speed", "song_wraps"):
            assert getattr(info, name) == facts[name], name
        assert info.song_ticks == facts["song_length_ticks"]
        assert [s.offset for s in info.samples] == [s["offset"] for s in facts["samples"]]
        assert info.waveforms[0] == fc14.Slot(8936, 16, 0, 16)

        assert song.status == fc14.Status(0, 0, 6, (0, 0, 0, 0), 0)
        song.seek(ENTRY_2_FRAME + fc14.TICK_FRAMES)
        status = song.status
        assert (status.entry, status.row) == (2, 0) and all(status.levels)
        # Voice 1 plays "verse1" there: A-3 at row 0, C-4 at 6, B-3 at 8, then E-3 at 24 and
        # C-3 at 28 with another instrument (assets/song/patterns.fcs).
        rows = song.pattern(2, 1).rows
        assert len(rows) == 32 and all(r.played for r in rows)
        assert (rows[6].note - rows[0].note, rows[8].note - rows[0].note) == (3, 2)
        assert rows[1] == fc14.Row(0, 0, 0, 0, True)
        assert rows[24].instrument == rows[0].instrument != rows[28].instrument


def test_errors_carry_the_library_reason(tmp_path):
    refused = subprocess.run([FCPLAY, "--info", HOSTILE], capture_output=True, text=True)
    reason = refused.stderr.strip().removeprefix(f"fcplay: {HOSTILE}: ")
    with pytest.raises(fc14.Error) as caught:
        fc14.open(pathlib.Path(HOSTILE).read_bytes())
    assert str(caught.value) == caught.value.reason == reason and caught.value.filename is None

    missing = tmp_path / "missing.fc14"
    with pytest.raises(fc14.Error) as caught:
        fc14.open(missing)
    assert (caught.value.filename, caught.value.errno) == (str(missing), errno.ENOENT)
    assert str(caught.value) == f"{missing}: cannot open the file: {os.strerror(errno.ENOENT)}"
    with pytest.raises(fc14.Error, match="is a directory"):
        fc14.open(tmp_path)

    with fc14.open(SONG) as song:
        # Values the library takes no such value for: an ArgumentError, and nothing changes.
        for refused_call in (lambda: setattr(song, "stereo", 101),
                             lambda: setattr(song, "rate", 48000),  # exact plays 44,100 Hz only
                             lambda: song.seek(fc14.MAX_SEEK_FRAMES + 1),
                             lambda: song.start_at(18),
                             lambda: song.pattern(0, 4),
                             lambda: song.length_ticks(1001)):
            with pytest.raises(fc14.ArgumentError, match="out-of-range"):
                refused_call()
        assert (song.stereo, song.rate, song.status.frames) == (100, 44100, 0)
        for wrong, error in ((lambda: song.render(-1), ValueError),
                             (lambda: song.render(), TypeError),
                             (lambda: song.render(1, seconds=1), TypeError),
                             (lambda: song.render(1.5), TypeError),
                             (lambda: setattr(song, "interpolation", "cubic"), ValueError)):
            with pytest.raises(error):
                wrong()
        assert song.render(0).shape == (0, 2)
    with pytest.raises(ValueError, match="closed"):
        song.render(1)
    song.close()  # closing again does nothing


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def test_a_thousand_handles_keep_memory_flat():
    data = pathlib.Path(SONG).read_bytes()
    for _ in range(50):  # the allocator's and NumPy's own first growth
        fc14.open(data).render(fc14.TICK_FRAMES)
    before = resident_bytes()
    for i in range(1000):
        song = fc14.open(data if i % 2 else SONG)
        song.render(fc14.TICK_FRAMES)
        if i % 3:
            song.close()  # else freed when the last reference goes
    del song
    # One handle holds about 350 KiB: a leak of each would be 350 MB.
    assert resident_bytes() - before < 16 * 2**20


def test_two_threads_render_two_modules_at_once(one_pass):
    smooth = fcplay("--rate", "48000", "--interpolation", "smooth")
    results, stamps = {}, {}

    def render(name, settings, frames):
        with fc14.open(SONG, **settings) as song:
            stamps[name] = [time.perf_counter()]
            results[name] = song.render(frames)
            stamps[name].append(time.perf_counter())

    threads = [threading.Thread(target=render, args=("exact", {}, len(one_pass))),
               threading.Thread(target=render,
                                args=("smooth", {"rate": 48000, "interpolation": "smooth"},
                                      len(smooth)))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert numpy.array_equal(results["exact"], one_pass)
    assert numpy.array_equal(results["smooth"], smooth)

    # While one long render runs, this thread goes on: Python's lock is let go meanwhile.
    seen = []
    worker = threading.Thread(target=render, args=(
        "long", {"rate": fc14.MAX_RATE, "interpolation": "smooth"}, 120 * fc14.MAX_RATE))
    worker.start()
    while worker.is_alive():
        seen.append(time.perf_counter())
        time.sleep(0.001)
    worker.join()
    start, end = stamps["long"]
    middle = [t for t in seen if start + 0.1 * (end - start) < t < end - 0.1 * (end - start)]
    assert middle, f"no step of this thread during the {end - start:.3f} s render"


def test_every_public_call_says_what_it_does():
    public = [getattr(fc14, name) for name in fc14.__all__ if callable(getattr(fc14, name))]
    calls = public + [member for name, member in inspect.getmembers(fc14.Module)
                      if not name.startswith("_")]
    assert all(inspect.getdoc(call) for call in calls), [c for c in calls if not inspect.getdoc(c)]
