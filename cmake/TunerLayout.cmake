# The folders of the program and the folders each may use: the one place the
# layout is written down. The modules link what their folder may use
# (TunerModules.cmake), and the include check holds every file to it
# (check_includes.cmake).
#
#   common  <- entry
#   common  <- coils
#   common  <- network <- sweep
#   common, entry <- plot
#   common, network <- match
#   common, entry, coils, network, match <- report (what the window shows of them)
#   common, entry, coils, network, sweep, match <- model
#   common, entry, model <- design (the design file)
#   common, entry, coils, network, sweep, match, model <- coverage <- loads
#   common, entry, coils, network, sweep, match, model, coverage, loads <- search (the design search)
#   all of them but design, coverage, loads and search <- run
#   common, entry, coils, network, sweep, match, model, design, coverage, loads,
#     search <- wording (their records in words, through a translator)
#   all of the above <- cli (the command line, no toolkit)
#   all of them <- app (the Qt window), in four folders of its own:
#     app/support (the toolkit's helpers) <- app/files (the design's files)
#     <- app/bands (the band analysis) <- app/window (the main window)
#     <- app (main.cpp: hands the command line to cli/, or the window opens)

set(uses_common "")
set(uses_entry common)
set(uses_coils common)
set(uses_network common)
set(uses_sweep common network)
set(uses_plot common entry)
set(uses_match common network)
set(uses_report common entry coils network match)
set(uses_model common entry coils network sweep match)
set(uses_design common entry model)
set(uses_coverage common entry coils network sweep match model)
set(uses_loads common entry coils network sweep match model coverage)
set(uses_search common entry coils network sweep match model coverage loads)
set(uses_run common entry coils network sweep plot match report model)
set(uses_wording common entry coils network sweep match model design coverage loads search)
set(uses_cli common entry coils network sweep plot match report model design coverage loads search
             run wording)
set(tuner_core_folders common entry coils network sweep plot match report model design coverage loads search run
                       wording cli)
set(uses_app/support ${tuner_core_folders})
set(uses_app/files ${tuner_core_folders} app/support)
set(uses_app/bands ${tuner_core_folders} app/support app/files)
set(uses_app/window ${tuner_core_folders} app/support app/files app/bands)
set(uses_app ${tuner_core_folders} app/support app/files app/bands app/window)
# Folders with folders of their own: a file below app/<name>/ is of the
# folder app/<name>.
set(tuner_nested_folders app)
set(tuner_folders ${tuner_core_folders} app/support app/files app/bands app/window app)

# Headers that only their own folder (and its tests) includes.
set(tuner_private_headers network/mesh_kernels.h design/save_calls.h)

# The physics computes; it draws nothing and touches no control. What the
# window shows of it is report/'s and plot/'s. These folders may use common/
# but never these two of its headers.
set(tuner_folders_without_window coils match network sweep)
set(tuner_window_headers common/canvas.h common/controls.h)

# The tests: tests/<folder> holds the tests of that folder of the program and
# uses only what the folder may use, the tests of those folders, and
# tests/support. These folders of tests/ may use everything: the shared test
# code, the window's tests and the fuzzers.
set(tuner_test_folders_using_all support ui fuzz)
# The benchmarks measure every folder through its public headers, with the
# shared test code and their own helpers; never a folder's private header.
set(tuner_bench_folder bench)
