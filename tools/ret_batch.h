// zi93-ret batch: many returns computed in one run, one a row of a
// comma-separated file, each in memory from an empty return (no file is
// written for any of them), and their figures written as comma-separated
// rows on standard output.
#pragma once

// What `batch` was asked for.
struct BatchRequest {
  int main_form = 1;              // --form
  const char* lines = nullptr;    // --lines NAME,...; null = every named line
};

// The options after the program directory and the input file. 1/0.
int parse_batch_options(int argc, char** argv, int first, BatchRequest* request);

// Reads the file at the host path and computes its rows on the started
// program, whose work file is ready. The exit status: 0 when every row was
// computed, 1 when some row has an error (the output is whole either way)
// or the file was refused before any row, with the reason on stderr.
int run_batch(const BatchRequest& request, const char* csv_host_path);
