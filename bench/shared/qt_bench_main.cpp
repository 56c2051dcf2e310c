// The main of the benchmarks that need the window's application object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // QApplication took the environment's locale; numbers stay in the C one
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
