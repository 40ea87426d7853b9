// The store against SQLite on the same work: 100 000 single puts of ~200-byte records with
// integer keys, each its own write (timed until every write has reached the operating system),
// 100 000 overwrites (with the compactions they set off), and loading all records into memory.
// SQLite runs with WAL and synchronous=OFF, so neither side forces data to the device.
//
// The memory a loaded box takes is measured by zorv_load_memory, in a process of its own.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_task.h"
#include "zorv/zorv.h"

namespace zorv::bench {
namespace {

constexpr int kRecords = 100000;

std::filesystem::path freshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("zorv-bench-" + name + "-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A store of its own over `dir`, owned by a run loop.
struct Store {
    explicit Store(const std::filesystem::path& dir) {
        zorv.init(dir, loop);
        zorv.registerAdapter<BenchTask>(std::make_shared<BenchTaskAdapter>());
    }
    Box<BenchTask> open() { return waitFor(loop, zorv.openBox<BenchTask>("tasks")); }
    // Every write queued has reached the operating system and been settled in memory.
    void settle() {
        zorv.waitForPendingWrites();
        loop.runUntilIdle();
        waitFor(loop, zorv.flush());
    }

    RunLoop loop;
    ZorvImpl zorv;
};

// Each put as an event of its own, the way an application issues them: the owner's loop runs
// the completions that have arrived in between.
void putAll(Store& store, Box<BenchTask>& box) {
    for (int key = 0; key < kRecords; ++key) {
        box.put(key, BenchTask::sample(key));
        store.loop.runUntilIdle();
    }
    store.settle();
}

class Sqlite {
  public:
    explicit Sqlite(const std::filesystem::path& file) {
        check(sqlite3_open(file.string().c_str(), &db_));
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=OFF");
        exec(
            "CREATE TABLE IF NOT EXISTS tasks (id INTEGER PRIMARY KEY, title TEXT, "
            "description TEXT, deadline TEXT, done INTEGER, priority INTEGER)");
    }
    ~Sqlite() { sqlite3_close(db_); }

    // Each call is its own transaction (autocommit).
    void putAll() {
        sqlite3_stmt* put = prepare("INSERT OR REPLACE INTO tasks VALUES (?, ?, ?, ?, ?, ?)");
        for (int key = 0; key < kRecords; ++key) {
            const auto task = BenchTask::sample(key);
            sqlite3_bind_int64(put, 1, key);
            sqlite3_bind_text(put, 2, task->title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(put, 3, task->description.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(put, 4, task->deadline.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(put, 5, task->done);
            sqlite3_bind_int64(put, 6, task->priority);
            if (sqlite3_step(put) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            sqlite3_reset(put);
        }
        sqlite3_finalize(put);
    }

    std::vector<std::shared_ptr<BenchTask>> loadAll() {
        std::vector<std::shared_ptr<BenchTask>> tasks;
        sqlite3_stmt* select = prepare("SELECT * FROM tasks ORDER BY id");
        while (sqlite3_step(select) == SQLITE_ROW) {
            tasks.push_back(std::make_shared<BenchTask>(
                text(select, 1), text(select, 2), text(select, 3),
                sqlite3_column_int(select, 4) != 0, sqlite3_column_int64(select, 5)));
        }
        sqlite3_finalize(select);
        return tasks;
    }

  private:
    static std::string text(sqlite3_stmt* statement, int column) {
        const auto* chars = sqlite3_column_text(statement, column);
        return std::string(reinterpret_cast<const char*>(chars),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    void check(int result) {
        if (result != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr));
        return statement;
    }

    sqlite3* db_ = nullptr;
};

// Runs each iteration in a fresh folder: `run(dir, measure)` sets up, wraps the work to time in
// `measure`, and tears down untimed; the folder is removed untimed too.
template <class Run>
void timeInFreshFolders(benchmark::State& state, const char* name, Run run) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = freshDir(name);
        run(dir, [&state](auto&& work) {
            state.ResumeTiming();
            work();
            state.PauseTiming();
        });
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ZorvPut(benchmark::State& state) {
    timeInFreshFolders(state, "put", [](const auto& dir, auto measure) {
        Store store(dir);
        auto box = store.open();
        measure([&] { putAll(store, box); });
    });
}

void BM_SqlitePut(benchmark::State& state) {
    timeInFreshFolders(state, "sqlite-put", [](const auto& dir, auto measure) {
        Sqlite db(dir / "tasks.db");
        measure([&] { db.putAll(); });
    });
}

void BM_ZorvOverwrite(benchmark::State& state) {
    timeInFreshFolders(state, "overwrite", [](const auto& dir, auto measure) {
        Store store(dir);
        auto box = store.open();
        putAll(store, box);
        measure([&] { putAll(store, box); });
    });
}

void BM_SqliteOverwrite(benchmark::State& state) {
    timeInFreshFolders(state, "sqlite-overwrite", [](const auto& dir, auto measure) {
        Sqlite db(dir / "tasks.db");
        db.putAll();
        measure([&] { db.putAll(); });
    });
}

void BM_ZorvLoad(benchmark::State& state) {
    const auto dir = freshDir("load");
    {
        Store store(dir);
        auto box = store.open();
        putAll(store, box);
    }
    const auto fileSize = static_cast<double>(std::filesystem::file_size(dir / "tasks.zorv"));
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto store = std::make_unique<Store>(dir);
            state.ResumeTiming();
            auto box = store->open();
            benchmark::DoNotOptimize(box.length());
            state.PauseTiming();
            waitFor(store->loop, box.close());
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["file_MB"] = fileSize / 1e6;
}

void BM_SqliteLoad(benchmark::State& state) {
    const auto dir = freshDir("sqlite-load");
    Sqlite(dir / "tasks.db").putAll();
    for (auto _ : state) {
        Sqlite db(dir / "tasks.db");
        auto tasks = db.loadAll();
        benchmark::DoNotOptimize(tasks.size());
        state.PauseTiming();
        tasks.clear();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_ZorvPut)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqlitePut)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZorvOverwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteOverwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZorvLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zorv::bench
