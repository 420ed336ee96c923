(* The memory manager's statistics and settings. *)

type stat =
  { minor_words : int;          (* words allocated in the minor heap *)
    promoted_words : int;       (* words promoted to the major heap *)
    major_words : int;          (* words allocated in the major heap *)
    minor_collections : int;
    major_collections : int;    (* completed major cycles *)
    heap_size : int;            (* words *)
    heap_chunks : int;
    live_words : int;           (* words in blocks not free, headers included *)
    live_blocks : int;
    free_words : int;           (* words in free blocks, headers included *)
    free_blocks : int;
    largest_free : int;         (* words, header included *)
    fragments : int };;         (* unusable single words *)

type control =
  { mutable minor_heap_size : int;      (* words *)
    mutable major_heap_increment : int; (* words *)
    mutable space_overhead : int;       (* percent *)
    mutable verbose : bool };;          (* messages on standard error *)

external stat : unit -> stat = "gc_stat";;
        (* the statistics, after a walk over the major heap *)
external get : unit -> control = "gc_get";;
        (* the current settings, in a fresh record *)
external set : control -> unit = "gc_set";;
        (* changes the settings *)
external minor : unit -> unit = "gc_minor";;
        (* a minor collection *)
external major : unit -> unit = "gc_major";;
        (* finishes the current major cycle *)
external full_major : unit -> unit = "gc_full_major";;
        (* finishes the current major cycle and runs a whole new one *)
