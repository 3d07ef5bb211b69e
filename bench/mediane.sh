# Sourced by the timing scripts. mediane: the median of the numbers read, one
# a line; of an even count, the mean of the middle two.
mediane() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
