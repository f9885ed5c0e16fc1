/*
 * Runs a program to its end with its standard streams on temporary files: the parent writes the
 * input, forks, waits, and only then reads both outputs back. With files instead of pipes, a child
 * that prints much cannot block on a parent that is not yet reading.
 */
#include "support/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace varnosk::testing {

namespace {

std::string readAll(std::FILE* file) {
    // The child wrote through a duplicated descriptor, which shares this file's offset; without
    // the rewind, reading would begin where the output ends.
    std::rewind(file);
    std::string text;
    char chunk[65536];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, count);
    }
    return text;
}

}  // namespace

void execWithEnvironment(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment) {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE"}) {
        unsetenv(name);
    }
    for (const std::string& entry : environment) {
        // putenv keeps the pointer, not a copy, so the strings must stay alive and unchanged until
        // execv.
        putenv(const_cast<char*>(entry.c_str()));
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
}

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& environment) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!in || !out || !err) {
        throw std::runtime_error("no temporary files");
    }
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);

    const pid_t child = fork();
    if (child == 0) {
        dup2(fileno(in), 0);
        dup2(fileno(out), 1);
        dup2(fileno(err), 2);
        execWithEnvironment(argv, environment);
        // _exit leaves alone the stdio buffers and exit handlers inherited from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readAll(out);
    result.err = readAll(err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return result;
}

}  // namespace varnosk::testing
