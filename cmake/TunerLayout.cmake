# The folders of the program and the folders each may use: the one place the
# layout is written down. The modules link what their folder may use
# (TunerModules.cmake), and the include check holds every file to it
# (check_includes.cmake).
#
#   common  <- entry <- coils
#   common  <- network <- sweep
#   common, entry <- plot
#   common, entry, network <- match
#   common, entry, coils, network, sweep, match <- model
#   common, entry, model <- design (the design file)
#   common, entry, coils, network, sweep, match, model <- coverage
#   all of them but design and coverage <- run
#   all of them <- app (the Qt window)

set(uses_common "")
set(uses_entry common)
set(uses_coils common entry)
set(uses_network common)
set(uses_sweep common network)
set(uses_plot common entry)
set(uses_match common entry network)
set(uses_model common entry coils network sweep match)
set(uses_design common entry model)
set(uses_coverage common entry coils network sweep match model)
set(uses_run common entry coils network sweep plot match model)
set(uses_app common entry coils network sweep plot match model design coverage run)
set(tuner_folders common entry coils network sweep plot match model design coverage run app)

# Headers that only their own folder includes.
set(tuner_private_headers network/mesh_kernels.h coverage/parallel.h)
