#pragma once

#include <QString>

// A shared library opened at run time, for a part of the program that only some work needs (a
// server archive, the zip container of office documents): the programs then do not load it, and
// the libraries it brings with it, at every start. It stays loaded until the program ends.
class LoadedLibrary
{
public:
    // Opens the library by its file name ("libpq.so.5").
    explicit LoadedLibrary(const char* fileName);
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // Empty when the library was opened and every function asked for was found; else the loader's
    // text of the first thing that failed.
    const QString& problem() const { return m_problem; }

    // The function of that name, null when it is missing (problem() then says so).
    template <typename Function>
    void resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(symbol(name));
    }

    // The same for a function that only newer versions of the library have: null when it is
    // missing, which is no problem.
    template <typename Function>
    void resolveOptional(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(symbol(name, false));
    }

private:
    void* symbol(const char* name, bool required = true);

    void* m_handle = nullptr;
    QString m_problem;
};
