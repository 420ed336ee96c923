(* wordfreq FILE: counts the words of a text file (runs of bytes other than
   blanks) in a hash table, then prints the number of words, of distinct
   words, and the 20 most frequent with their counts, the most frequent
   first and equal counts in alphabetical order. *)
#open "printf";;

let counts = hashtbl__new 1024;;
let words = ref 0;;

let count word =
  incr words;
  try incr (hashtbl__find counts word)
  with Not_found -> hashtbl__add counts word (ref 1);;

let is_blank c = c = ` ` || c = `\t` || c = `\r`;;

(* The words of one line, from position i on. *)
let rec split line i =
  let n = string_length line in
  if i < n then
    if is_blank (nth_char line i) then split line (i + 1)
    else begin
      let rec stop j = if j < n && not (is_blank (nth_char line j)) then stop (j + 1) else j in
      let j = stop i in
      count (sub_string line i (j - i));
      split line j
    end;;

let channel = open_in sys__command_line.(1);;
(try while true do split (input_line channel) 0 done with End_of_file -> ());;
close_in channel;;

let entries = ref [];;
hashtbl__iter (fun word n -> entries := (!n, word) :: !entries) counts;;
let before (n1, w1) (n2, w2) = n1 > n2 || n1 = n2 && w1 <= w2;;
let rec print_first k = function
    (n, w) :: rest when k > 0 -> printf "%7d %s\n" n w; print_first (k - 1) rest
  | _ -> ();;
printf "%d words, %d distinct\n" !words (hashtbl__length counts);;
print_first 20 (sort__sort before !entries);;
