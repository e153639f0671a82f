// Decoding photographs of 1, 4 and 16 times 1000 x 750 pixels (the largest 4000 x 3000) from
// JPEG and PNG, and the soft colour-key edge of radius 10 on 500 x 500 to 2000 x 2000 pixels.
// Each size reports its time and its peak memory (measured in a child process) beside the ratios
// to the smallest size of the same run. The decoders are timed in turns with the library itself
// decoding the same file into a buffer kept between runs (libjpeg row by row into one row, as
// djpeg streams its output; libpng's simplified reader into the whole picture): the difference
// is what our decoded picture costs beyond the decoding. Both sides on the wall clock and in the
// processor time of all threads; the closing note gives every row at 1x, 4x and 16x.
#include "bench/Measure.h"
#include "import/image/clsDib.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PngReader.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
// After <cstdio>: it uses FILE.
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>

namespace {

// A photograph-like picture: gradients, a few discs and noise, blue, green, red per pixel,
// rows top-down.
QByteArray photo(int width, int height) {
    std::mt19937 rng(7);
    QByteArray out(qsizetype(width) * height * 3, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool disc = ((x / 97) % 3 == 0) && ((y / 89) % 2 == 0);
            const int noise = static_cast<int>(rng() % 16);
            p[0] = static_cast<std::uint8_t>(disc ? 255 : (x * 255 / width + noise) & 0xFF);
            p[1] = static_cast<std::uint8_t>(disc ? 255 : (y * 255 / height + noise) & 0xFF);
            p[2] = static_cast<std::uint8_t>(disc ? 255 : ((x + y) % 256));
            p += 3;
        }
    }
    return out;
}

// The picture as a 24-bit top-down bitmap.
image::DecodedDib photoDib(int width, int height) {
    const std::int64_t stride = image::DibStride(24, width);
    image::BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    image::DecodedDib dib;
    dib.info = QByteArray(40, '\0');
    h.Write(reinterpret_cast<std::uint8_t*>(dib.info.data()));
    const QByteArray pixels = photo(width, height);
    dib.bits = QByteArray(qsizetype(stride) * height, '\0');
    for (int y = 0; y < height; ++y)
        std::memcpy(dib.bits.data() + y * stride, pixels.constData() + qsizetype(y) * width * 3,
                    std::size_t(width) * 3);
    return dib;
}

QByteArray pngFile(int width, int height) {
    const QByteArray bgr = photo(width, height);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, bgr.constData(), 0, nullptr);
    QByteArray out(static_cast<qsizetype>(size), '\0');
    png_image_write_to_memory(&png, out.data(), &size, 0, bgr.constData(), 0, nullptr);
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// The most memory `op` holds at once beyond what the process held: its child's peak resident
// size less that of a child that does nothing.
std::int64_t peakKiB(const std::function<void()>& op) {
    auto childPeak = [](const std::function<void()>& work) -> std::int64_t {
        const pid_t pid = fork();
        if (pid == 0) {
            work();
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        return usage.ru_maxrss;
    };
    static const std::int64_t idle = childPeak([] {});
    return std::max<std::int64_t>(0, childPeak(op) - idle);
}

// Time and peak memory of the smallest size of each benchmark, the reference of the larger ones.
struct Reference {
    double seconds = 0;
    double peakKiB = 0;
};
std::map<std::string, Reference>& references() {
    static std::map<std::string, Reference> r;
    return r;
}

void report(benchmark::State& state, const std::string& name, double seconds,
            const std::function<void()>& once) {
    const double peak = static_cast<double>(peakKiB(once));
    const int scale = static_cast<int>(state.range(0));
    if (scale == 1)
        references()[name] = {seconds, peak};
    const Reference& ref = references()[name];
    state.counters["growth"] = scale;
    state.counters["time_vs_1x"] = ref.seconds > 0 ? seconds / ref.seconds : 0;
    state.counters["peak_MiB"] = peak / 1024;
    state.counters["peak_vs_1x"] = ref.peakKiB > 0 ? peak / ref.peakKiB : 0;
}

// Runs `op` once per iteration, after one run that warms the caches and the allocator, in turns
// with `reference` when there is one, and reports.
void timed(benchmark::State& state, const std::string& name, const std::function<void()>& op,
           const std::function<void()>& reference = {}) {
    op();
    if (reference)
        reference();
    measure::Paired pair;
    for (auto _ : state) {
        const measure::Times t = measure::TimesOf(op);
        pair.AddOperation(t);
        if (reference)
            pair.AddReference(measure::TimesOf(reference));
        state.SetIterationTime(t.wall);
    }
    pair.Report(state, "x_library");
    report(state, name, pair.Operation().wall, op);
    measure::Note::Of().Put(name, state.range(0), pair, state.counters["peak_MiB"] * (1 << 20));
}

// libjpeg's own decoding of the file, row by row into one kept row.
void libjpegRows(const QByteArray& file) {
    static std::vector<JSAMPLE> row;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    row.resize(std::size_t(cinfo.output_width) * 3);
    JSAMPROW line = row.data();
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, &line, 1);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// libpng's simplified reader into a kept picture.
void libpngPicture(const QByteArray& file) {
    static std::vector<png_byte> picture;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.constData(), std::size_t(file.size())))
        std::abort();
    png.format = PNG_FORMAT_BGR;
    picture.resize(PNG_IMAGE_SIZE(png));
    png_image_finish_read(&png, nullptr, picture.data(), 0, nullptr);
}

// Sizes 1x, 4x and 16x the pixels of 1000 x 750.
int side(int base, int scale) {
    return base * (scale == 1 ? 1 : scale == 4 ? 2 : 4);
}

void BM_DecodeJpeg(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const QByteArray file = *image::WriteJpeg(photoDib(side(1000, scale), side(750, scale)), 85);
    timed(
        state, "jpeg",
        [&] {
            const auto decoded = image::ReadJpeg(file);
            if (!decoded)
                std::abort();
            benchmark::DoNotOptimize(decoded->bits.data());
        },
        [&] { libjpegRows(file); });
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_DecodeJpeg)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DecodePng(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const QByteArray file = pngFile(side(1000, scale), side(750, scale));
    timed(
        state, "png",
        [&] {
            const auto decoded = image::ReadPng(file);
            if (!decoded)
                std::abort();
            benchmark::DoNotOptimize(decoded->image.bits.data());
        },
        [&] { libpngPicture(file); });
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_DecodePng)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 32-bit bitmap of white squares on grey, keyed on white.
clsDib keyed(int n) {
    image::BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = n;
    h.biHeight = n;
    h.biPlanes = 1;
    h.biBitCount = 32;
    QByteArray info(clsDib::kBitmapInfoSize, '\0');
    h.Write(reinterpret_cast<std::uint8_t*>(info.data()));
    QByteArray bits(qsizetype(n) * n * 4, '\0');
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const char c = ((x / 50 + y / 50) % 2) ? char(255) : char(128);
            std::memset(bits.data() + (qsizetype(y) * n + x) * 4, c, 3);
        }
    clsDib dib;
    dib.BitmapInfo(info);
    dib.dib(bits);
    return dib;
}

void BM_SoftEdgeRadius10(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const clsDib source = keyed(side(500, scale));
    source.Copy().MkAlphaTable(255, 255, 255, false, 2, 10); // warm-up
    measure::Paired pair;
    for (auto _ : state) {
        clsDib dib = source.Copy();
        const measure::Times t =
            measure::TimesOf([&] { dib.MkAlphaTable(255, 255, 255, false, 2, 10); });
        pair.AddOperation(t);
        state.SetIterationTime(t.wall);
    }
    pair.Report(state, "");
    report(state, "softedge", pair.Operation().wall, [&] {
        clsDib dib = source.Copy();
        dib.MkAlphaTable(255, 255, 255, false, 2, 10);
    });
    measure::Note::Of().Put("softedge", scale, pair, state.counters["peak_MiB"] * (1 << 20));
    state.SetItemsProcessed(state.iterations() * side(500, scale) * side(500, scale));
}
BENCHMARK(BM_SoftEdgeRadius10)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return measure::RunWithNote(argc, argv);
}
