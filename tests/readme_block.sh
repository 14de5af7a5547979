# Sourced by the README tests: readme_block README NAME prints the fenced
# block that follows the line "<!-- NAME -->".
readme_block() {
  awk -v marker="<!-- $2 -->" '
    $0 == marker { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }
  ' "$1"
}
