#pragma once
// The precompiled prefix of plug-in builds: the plug-in build environment's
// two large headers ("EVERYTHING header.h" and "Core Dependencies.h", with
// the program's and the standard library's headers they include) compiled
// once into a precompiled header, which every build is given first
// (-include), so that a build parses only its own generated source. The
// generated variable enumeration, the kind's binding macros and the helper
// declarations stay outside it: they change with the stencils, and none of
// the prefix's headers names anything a build defines for itself (its
// DLL_NAMESPACE), so one prefix serves every build.
//
// A prefix is a folder holding "Plugin Prefix.h", its compiled form
// "Plugin Prefix.h.gch" and a stamp: the compiler (its path, size and time),
// the flags it was compiled with, and every file it read (the prefix, the
// headers of the build environment by their place below an include folder,
// the system's headers by their path), each with its size, time and a hash
// of its bytes. A prefix is usable when the stamp holds now: the same
// compiler and flags, and every file the same bytes (a file whose size and
// time are the stamp's counts as unchanged; another time is checked by its
// bytes, so a copied or installed tree still holds). A build given no usable
// prefix parses the headers itself, only slower.
//
// Prefixes are looked for in the folders the program was made with (its
// build tree's, made by `make`, or the installed one; PluginBuildSettings::
// prefixFolders), then in the working folder's "Editor/prefix". When none is
// usable, one is made there in the background: the compiler runs as a child
// process (CompilerRun) that the game thread looks at once a frame, never
// waiting for it; once it has ended well the stamp is written, the last
// file, so that nothing uses a prefix that is not whole.
#include <string>
#include <vector>

struct PluginBuildSettings;

namespace PluginPrefix {

// The file name of the prefix's header in its folder.
extern const char* const kHeaderName;

// The compiler flags a plug-in build and its prefix share: the settings'
// own, position-independent code, hidden symbols.
std::vector<std::string> CompileFlags(const PluginBuildSettings& settings);

// The prefix header to give a build of these settings (its path), when a
// usable prefix exists; empty otherwise.
std::string Usable(const PluginBuildSettings& settings);

// Makes a prefix in the working folder in the background when none is
// usable and none is being made; at most one attempt that fails per run.
// The stencil editor calls it as it opens, a build that finds none as well.
void Prepare();
// Takes the background making on, never waiting: once a frame.
void Step();
// Whether a prefix is being made in the background.
bool Making();
// Forgets a failed attempt and stops one under way (tests).
void Reset();

// Makes a prefix in folder now, waiting for the compiler; a usable prefix
// already there is kept as it is (its stamp's time made now, for `make`).
// False, with the reason in error, when it could not be made.
bool MakeIn(const std::string& folder, const PluginBuildSettings& settings, std::string& error);

}  // namespace PluginPrefix
