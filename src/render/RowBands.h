// Splits a run of rows into bands drawn at once on a few threads: turning a whole-screen
// picture pixel by pixel is the costliest drawing on a software target.
#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

class RowBands {
public:
    /// With `helpers` threads besides the caller's (by default up to three, fewer when this
    /// process may use fewer cores).
    explicit RowBands(unsigned helpers = defaultHelpers());
    ~RowBands();
    RowBands(const RowBands&) = delete;
    RowBands& operator=(const RowBands&) = delete;

    /// Calls band(from, to) over [first, last) cut into bands, one per thread; returns when
    /// all are done. `band` must only touch its own rows.
    template <class F>
    void run(int first, int last, F& band) {
        runErased(first, last, &band, [](void* f, int a, int b) { (*static_cast<F*>(f))(a, b); });
    }
    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }
    static unsigned defaultHelpers();

private:
    using Call = void (*)(void*, int, int);
    void runErased(int first, int last, void* fn, Call call);
    void work(unsigned index);
    void bandOf(unsigned index, int& from, int& to) const;

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    void* fn_ = nullptr;
    Call call_ = nullptr;
    int first_ = 0, last_ = 0;
    unsigned round_ = 0, pending_ = 0;
    bool stop_ = false;
};

}  // namespace render
